#pragma once
// Unit Shenri: TForm43 "会员生日提示", the birthday reminder: the cards whose holder's birthday falls from
// the month and day of one picker to those of the other (today and the three days after, at first),
// over the year's end too. It only reads.

#include "backoffice/membership/memberquerywindow.h"

namespace Kavrel {

class TForm43 : public MemberQueryWindow {
    Q_OBJECT
public:
    explicit TForm43(QWidget* parent = nullptr);

public slots:
    void SpeedButton4Click() override;
};

// Form43: the reminder created last, null when it is gone.
TForm43* Form43();

} // namespace Kavrel
