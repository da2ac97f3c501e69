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

// Runs a refresh whose failure has been said already (the proposal shown again after a failed save, whose
// own message the user has just read): a failure keeps what is shown and says nothing twice. False when
// it failed.
template <typename Refresh> bool RefreshQuietly(Refresh&& refresh) {
    try {
        refresh();
        return true;
    } catch (const DataError&) {
        return false;
    }
}

} // namespace Platform
