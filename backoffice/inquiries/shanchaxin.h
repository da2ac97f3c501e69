#pragma once
// Unit Shanchaxin: TForm25 "单据查询", the bill inquiry. Lists the stored bill lines (shanchaxin) of a
// range of days, narrowed by type, partner and one goods attribute, with their sums in the status bar;
// tints the lines of every other bill; opens the header edit of the bill under the cursor (修改单据).
// Opened by OpenImportQuery it is the bill window's picker: a double-click copies the bill's lines into
// a new bill ("新单引入单据") or shows the bill read-only ("引入查看单据"), then closes the inquiry.

#include "backoffice/inquiries/inquirywindow.h"

class QAction;
class QLabel;
class QStatusBar;

namespace Kavrel {

class TForm25 : public InquiryWindow {
    Q_OBJECT
public:
    TForm25();

    QAction* N4; // 修改单据
    QStatusBar* StatusBar1;

public slots:
    void DBGrid1DblClick() override; // import or view
    void N4Click();                  // 修改单据

protected:
    void AfterQuery() override; // the sums
    bool RowTinted(int row) const override;

private:
    QList<QLabel*> m_panels;
};

// The bill inquiry while one is open, else null.
TForm25* Form25();

} // namespace Kavrel
