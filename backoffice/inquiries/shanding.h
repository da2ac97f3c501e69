#pragma once
// Unit Shanding: TForm54 "订单查询", the order inquiry. Lists the stored order lines (shanding) of a
// range of days, narrowed by order type, partner and one goods attribute; tints the orders already
// turned into a bill; deletes single order lines (单条删除). Opened by OpenImportQuery ("订单查询") a
// double-click hands the order to the bill window, which makes a bill of it or reopens it, and closes
// the inquiry.

#include "backoffice/inquiries/inquirywindow.h"

class QAction;

namespace Kavrel {

class TForm54 : public InquiryWindow {
    Q_OBJECT
public:
    TForm54();

    QAction* N5; // 单条删除

public slots:
    void DBGrid1DblClick() override; // import
    void N5Click();                  // 单条删除

protected:
    bool RowTinted(int row) const override;
};

// The order inquiry while one is open, else null.
TForm54* Form54();

} // namespace Kavrel
