#pragma once
// Unit Qiankuanzui: TForm52 "客户欠款追缴", the customers whose payment deadline has passed while they still
// owe, with their contact data, searched by 编号 or 姓名; its columns follow the settings of
// "客户欠款追缴表" (字段设置, code 910). It only reads: nothing done in the grid is sent.

#include "backoffice/listwindows/masterlistwindow.h"

namespace Kavrel {

class TForm52 : public MasterListWindow {
    Q_OBJECT
public:
    TForm52();

    QLabel* Label1; // 编号名称查询：

public slots:
    // Opening lists every overdue customer; each later change of Edit1 lists those whose 编号 or 姓名
    // contains its text. The present moment is taken afresh each time.
    void Search() override;

private:
    bool m_opened = false;
};

MasterListConfig OverdueListConfig();

// Form52: the arrears list while it is open, else null; the column settings call back through it.
TForm52* Form52();

} // namespace Kavrel
