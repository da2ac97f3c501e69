#pragma once
// Unit Huiyuanguanli: TForm37 "会员卡管理", the card list on the master-list pattern. It has no add
// (cards come from the batch), 编  辑 opens the card in the registration window, 刷 新 refuses while
// deletions wait to be sent, and Enter in the search box searches. It is also the card picker: opened
// by the bill window's card button (code 128), a double-click or Enter puts the card number into the
// bill window's card box and closes the list.

#include "backoffice/listwindows/masterlistwindow.h"

namespace Kavrel {

class TForm37 : public MasterListWindow {
    Q_OBJECT
public:
    explicit TForm37(QWidget* parent = nullptr);

    // The card number and the state of the current row; empty without one.
    QString CurrentCardNumber() const;

public slots:
    void Search() override;
    void SpeedButton1Click() override; // 查询
    void SpeedButton2Click() override; // 编  辑
    void SpeedButton4Click() override; // 刷 新

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
};

MasterListConfig CardListConfig();

// Form37: the card list created last, null when it is gone.
TForm37* Form37();

} // namespace Kavrel
