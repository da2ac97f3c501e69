#pragma once
// Unit Shoukuan: TForm24, the receipt and payment bill ("收款单" for the menu's code 5, "付款单" for 6).
// Money received from or paid to one customer or supplier, chosen by the kind box independently of the
// bill type; saving moves the partner's balances and ledger and adds the total to the partner's day.

#include "backoffice/settlement/settlementwindow.h"

class QComboBox;

namespace Kavrel {

class TForm24 : public SettlementWindow {
    Q_OBJECT
public:
    TForm24();

    QComboBox* ComboBox1;                    // the partner kind: 客户, 供应商 (the text can be typed)
    QLabel* Label2;                          // 客户单号 or 供应商单号
    QLineEdit* Edit3;                        // the partner's next running number
    QLabel* Label3;                          // 上欠数：
    QLineEdit* Edit4;                        // the balance before this bill
    QLabel* Label4;                          // 累计结欠：
    QLineEdit* Edit6;                        // the balance after it
    Platform::ClientDataSet* ClientDataSet5; // neibuzenyuan: the customer row (phone for the print)
    Platform::ClientDataSet* ClientDataSet6; // gonyinshan: the supplier row

public slots:
    void SpeedButton9Click() override;
    void ComboBox1Change();

protected:
    QString PartnerKind() const override;
    void PartnerChosen() override;
    void ShowNumbers(const ShownSettlementNumbers& numbers) override;
    void SetEntryEnabled(bool enabled) override;
    void ShowSaved(const SettlementBill& bill) override;
    bool KindReady() override;
    void FocusKind() override;
    void AddPrintValues(SettlementPrintValues& values) const override;

private:
    QString m_partnerKind; // the kind whose list the partner in Edit1 was chosen from
};

// Form24: the receipt or payment bill most recently opened or asking a pick list, null when gone.
TForm24* Form24();

} // namespace Kavrel
