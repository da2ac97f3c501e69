#pragma once

#include <QString>
#include <stdexcept>

namespace Platform {

// An error raised by the data path: the server's or the database's message, a lost connection, a
// missing field. Handlers that catch nothing let it reach the application's error box.
class DataError : public std::runtime_error {
public:
    explicit DataError(const QString& message)
        : std::runtime_error(message.toStdString()), m_message(message) {}
    const QString& message() const { return m_message; }

private:
    QString m_message;
};

} // namespace Platform
