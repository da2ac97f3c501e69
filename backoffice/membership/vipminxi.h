#pragma once
// Unit Vipminxi: TForm38 "会员明细", the member journal: the journal rows of a date range, narrowed by a
// part of the card number, holder, operator or bill number and by bill type. It only reads.

#include "backoffice/membership/memberquerywindow.h"

class QComboBox;
class QLineEdit;

namespace Kavrel {

class TForm38 : public MemberQueryWindow {
    Q_OBJECT
public:
    explicit TForm38(QWidget* parent = nullptr);

    QComboBox* ComboBox1; // search column
    QLineEdit* Edit2;     // search text
    QComboBox* ComboBox2; // bill type

public slots:
    void SpeedButton4Click() override;
};

// Form38: the journal window created last, null when it is gone.
TForm38* Form38();

} // namespace Kavrel
