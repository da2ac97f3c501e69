#pragma once
// The input boxes' duplicate check over their list (ValueTaken): the list's unsent rows count as well as
// the server's, compared in code.

#include "backoffice/masterdata/common/duplicatecheck.h"

namespace Kavrel {

class RecordInputBox;

class ListDuplicateCheck : public DuplicateCheck {
public:
    ListDuplicateCheck(const RecordInputBox* box, QString field) : m_box(box), m_field(std::move(field)) {}
    bool Exists(Platform::AppServer* server, const QString& value) override;

private:
    const RecordInputBox* m_box;
    QString m_field;
};

} // namespace Kavrel
