#pragma once
// Unit Wanlaiminxi: TForm32, the partner account detail ("客户明细" for the menu's code 39, "供应商明细"
// for 40): the ledger rows of one bill number, or of one partner between two days, read only. Typing or
// picking a partner's exact name lists all of that partner's rows and spans the range over them.

#include "backoffice/listwindows/rangelistwindow.h"
#include "backoffice/settlement/core/accountledger.h"

class QLineEdit;
class QToolButton;

namespace Kavrel {

class TForm32 : public RangeListWindow {
    Q_OBJECT
public:
    TForm32();

    const AccountLedger& Ledger() const { return *m_ledger; }
    // The dataset the grid shows: ClientDataSet1 for a customer, ClientDataSet2 for a supplier.
    Platform::ClientDataSet* DataSource1() const { return m_shown; }

    QToolButton* SpeedButton1;               // 客户名称 / 供应商名称: the partner list
    QLineEdit* Edit1;                        // the partner's name, written by the list too
    QToolButton* SpeedButton2;               // 单据编号, a caption only
    QLineEdit* Edit2;                        // the bill number
    Platform::ClientDataSet* ClientDataSet1; // kehumin
    Platform::ClientDataSet* ClientDataSet2; // gonyinshanmin

public slots:
    void SpeedButton4Click() override; // 查询
    void SpeedButton1Click();          // the partner pick
    void Edit1Change();                // the name look-up

private:
    const AccountLedger* m_ledger;
    Platform::ClientDataSet* m_shown;
};

// Form32: the account detail most recently opened or asking a partner list, null when gone.
TForm32* Form32();

} // namespace Kavrel
