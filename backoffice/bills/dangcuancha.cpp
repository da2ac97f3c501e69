/*
 * TForm66 shows the bill window's goods dataset (ClientDataSet2) in a grid of its own, with copies
 * of the bill window's search mode and text. Edits here are pushed into the bill window's boxes,
 * so the search runs there and both grids show the shared rows. The arrow keys move the shared
 * cursor, and adding goods goes through the bill window's DBGrid2DblClick.
 */
#include "backoffice/bills/dangcuancha.h"

#include "backoffice/bills/linwupin.h"
#include "platform/dataset/clientdataset.h"
#include "platform/ui/dbgrid.h"
#include "platform/ui/keypreview.h"
#include "platform/ui/namedcontrols.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>

namespace Kavrel {

using namespace Qt::StringLiterals;

TForm66::TForm66(TForm9* billWindow) : QDialog(billWindow), m_bill(billWindow) {
    setObjectName(u"Form66"_s);
    setWindowTitle(u"查询"_s);
    resize(1012, 446);
    auto* layout = new QVBoxLayout(this);
    auto* top = new QWidget(this);
    top->setFixedHeight(41);
    auto* row = new QHBoxLayout(top);
    ComboBox5 = Platform::makeNamed<QComboBox>(top, "ComboBox5");
    // The items and the current text are copied once; afterwards changes flow only from this
    // dialog to the bill window.
    for (int i = 0; i < billWindow->ComboBox5->count(); ++i)
        ComboBox5->addItem(billWindow->ComboBox5->itemText(i));
    ComboBox5->setCurrentText(billWindow->ComboBox5->currentText());
    Edit3 = Platform::makeNamed<QLineEdit>(top, "Edit3", billWindow->Edit3->text());
    row->addWidget(new QLabel(u"按"_s, top));
    row->addWidget(ComboBox5);
    row->addWidget(new QLabel(u"查询(F9)"_s, top));
    row->addWidget(Edit3, 1);
    layout->addWidget(top);
    DBGrid2 = Platform::makeNamed<Platform::DBGrid>(this, "DBGrid2");
    DBGrid2->setDataSet(billWindow->ClientDataSet2);
    DBGrid2->setReadOnly(true);
    DBGrid2->setSelectionBehavior(QAbstractItemView::SelectRows);
    layout->addWidget(DBGrid2, 1);

    connect(ComboBox5, &QComboBox::currentTextChanged, billWindow->ComboBox5, &QComboBox::setCurrentText);
    connect(Edit3, &QLineEdit::textChanged, this, &TForm66::Edit3Change);
    connect(DBGrid2, &QAbstractItemView::doubleClicked, this, &TForm66::DBGrid2DblClick);
    Edit3->installEventFilter(this);
    // Enter in the grid adds the goods but leaves the dialog open, with focus back in the grid for
    // the next pick.
    DBGrid2->OnKeyDown = [this](QKeyEvent& key) {
        if (key.key() == Qt::Key_Return || key.key() == Qt::Key_Enter) {
            m_bill->DBGrid2DblClick();
            DBGrid2->setFocus();
            return true;
        }
        return false;
    };
    new Platform::KeyPreview(this, [this](QKeyEvent& key) { return FormKeyDown(key); });
}

void TForm66::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    Edit3->setFocus();
}

void TForm66::Edit3Change() {
    m_bill->Edit3->setText(Edit3->text());
}

void TForm66::DBGrid2DblClick() {
    m_bill->DBGrid2DblClick();
    accept();
}

// Up and Down in the search box move the shared goods cursor, so the row to add can be chosen
// without leaving the box.
bool TForm66::eventFilter(QObject* watched, QEvent* event) {
    if (watched == Edit3 && event->type() == QEvent::KeyPress) {
        switch (static_cast<QKeyEvent*>(event)->key()) {
        case Qt::Key_Up:
            m_bill->ClientDataSet2->Prior();
            return true;
        case Qt::Key_Down:
            m_bill->ClientDataSet2->Next();
            return true;
        case Qt::Key_Return:
        case Qt::Key_Enter:
            DBGrid2DblClick();
            return true;
        default:
            break;
        }
    }
    return QDialog::eventFilter(watched, event);
}

// Through the KeyPreview, Escape anywhere in the dialog rejects it; other keys pass on.
bool TForm66::FormKeyDown(QKeyEvent& key) {
    if (key.key() != Qt::Key_Escape)
        return false;
    reject();
    return true;
}

} // namespace Kavrel
