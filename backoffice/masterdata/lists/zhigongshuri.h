#pragma once
// Unit Zhigongshuri: TForm27 "内部职员输入框", the staff box. The name must be free (asked of the server with
// the name bound); code and name are required; every save is sent at once. A date picker the user did
// not touch keeps what the row holds (nothing for a new row), and a stored date that is empty or unreadable
// leaves its picker as it is. 底薪 and 津贴 left empty store nothing, and nothing stored shows empty.

#include "backoffice/listwindows/recordinputbox.h"

#include <QSet>

namespace Kavrel {

class TForm27 : public RecordInputBox {
    Q_OBJECT
public:
    explicit TForm27(const BoxTarget& target);

protected:
    QVariant StoredValue(const BoxInput& input, const QString& text) const override;
    QString ShownText(const BoxInput& input, const Platform::Field& field) const override;

private:
    QSet<QString> m_touchedDates;
};

} // namespace Kavrel
