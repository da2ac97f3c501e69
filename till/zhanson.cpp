/*
 * The gift dialog browses the sale window's ClientDataSet21 in a read-only grid that selects whole
 * rows. A double-click, the 赠送 button and Enter in the grid all call DBGrid1DblClick, which asks
 * the sale window to redeem the gift and acts on the result it returns.
 */
#include "till/zhanson.h"

#include "platform/ui/dbgrid.h"
#include "platform/ui/messagebox.h"
#include "platform/ui/namedcontrols.h"
#include "till/poskaidan.h"

#include <QHBoxLayout>
#include <QKeyEvent>
#include <QVBoxLayout>

namespace Tolvin {

TForm4::TForm4(TForm9& sale) : QDialog(&sale), m_sale(sale) {
    setObjectName(QStringLiteral("Form4"));
    setWindowTitle(QStringLiteral("赠送礼品"));
    resize(720, 320);
    SpeedButton1 = Platform::namedToolButton(this, "SpeedButton1", QStringLiteral("赠送"));
    SpeedButton7 = Platform::namedToolButton(this, "SpeedButton7", QStringLiteral("取消"));
    auto* toolbar = new QHBoxLayout();
    toolbar->addWidget(SpeedButton1);
    toolbar->addWidget(SpeedButton7);
    toolbar->addStretch(1);
    DBGrid1 = Platform::makeNamed<Platform::DBGrid>(this, "DBGrid1");
    DBGrid1->setReadOnly(true);
    DBGrid1->setSelectionBehavior(QAbstractItemView::SelectRows);
    // The grid shows the sale window's own data set rather than one of its own.
    DBGrid1->setDataSet(m_sale.ClientDataSet21);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(toolbar);
    layout->addWidget(DBGrid1, 1);

    connect(DBGrid1, &QAbstractItemView::doubleClicked, this, &TForm4::DBGrid1DblClick);
    connect(SpeedButton1, &QToolButton::clicked, this, &TForm4::DBGrid1DblClick);
    connect(SpeedButton7, &QToolButton::clicked, this, &TForm4::SpeedButton7Click);
    // Only Return and Enter are taken here; any other key returns false and reaches the grid.
    DBGrid1->OnKeyDown = [this](QKeyEvent& key) {
        if (key.key() != Qt::Key_Return && key.key() != Qt::Key_Enter)
            return false;
        DBGrid1DblClick();
        return true;
    };
}

void TForm4::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    // Focus goes to the grid on show so Enter can redeem the selected row at once.
    DBGrid1->setFocus();
}

void TForm4::DBGrid1DblClick() {
    // Added closes the dialog; NoGoods is reported here and the dialog stays; SeveralGoods and
    // NoLine leave it open with no message from this method.
    switch (m_sale.RedeemGift()) {
    case GiftRedemption::Added:
        accept();
        break;
    case GiftRedemption::NoGoods:
        Platform::informationBox(QStringLiteral("赠送商品不存在。"), Platform::kInfoTitle, this);
        break;
    case GiftRedemption::SeveralGoods:
    case GiftRedemption::NoLine:
        break;
    }
}

void TForm4::SpeedButton7Click() {
    reject();
}

} // namespace Tolvin
