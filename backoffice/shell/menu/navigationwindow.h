#pragma once
// Unit Main: the graphic navigation window TForm2 "图形导航", a picture menu of the everyday tasks,
// grouped in six categories. Each picture and bottom button runs its main-menu item, so codes, the
// one-bill-window rule and the rights behave exactly as in the menu; on every activation the window
// disables each picture and button whose menu item is disabled (and never enables one again), and so
// it does when the frame is activated with this window current, the frame having just applied the
// rights.

#include <QHash>
#include <QList>
#include <QWidget>

class QButtonGroup;
class QLabel;
class QToolButton;

namespace Kavrel {

class NavPicture;
class NavigationArea;

class TForm2 : public QWidget {
    Q_OBJECT
public:
    explicit TForm2(QWidget* parent = nullptr);

    QWidget* Panel1; // top band with the title
    QLabel* Label1;
    QWidget* Panel2;        // left bar with the category buttons
    NavigationArea* Panel3; // the picture area with the ellipse Shape2
    QWidget* Panel4;        // bottom band with the text buttons

    NavPicture* Picture(const QString& name) const;
    const QList<NavPicture*>& Pictures() const { return m_pictures; }
    QToolButton* Button(const QString& name) const { return m_buttons.value(name); }
    int CurrentCategory() const { return m_category; }

public slots:
    // The category step: only the pictures of that category show; its button is down.
    void ShowCategory(int category);
    // Runs the picture's or bottom button's menu item.
    void PictureClick(const QString& name);

    // Each control's click handler, named after the control; the control is wired to it.
    // Category buttons: 销售管理, 进货管理, 库存管理, 帐务管理, 系统维护, 会员管理.
    void SpeedButton1Click();
    void SpeedButton2Click();
    void SpeedButton3Click();
    void SpeedButton4Click();
    void SpeedButton5Click();
    void SpeedButton9Click();
    // Bottom buttons: 单据查询, 往来单位查询, 商品排行版, 欠款追缴.
    void SpeedButton6Click();
    void SpeedButton7Click();
    void SpeedButton8Click();
    void SpeedButton10Click();
    // Pictures.
    void Image1Click();
    void Image2Click();
    void Image3Click();
    void Image4Click();
    void Image5Click();
    void Image6Click();
    void Image7Click();
    void Image8Click();
    void Image10Click();
    void Image11Click();
    void Image12Click();
    void Image13Click();
    void Image14Click();
    void Image15Click();
    void Image16Click();
    void Image17Click();
    void Image18Click();
    void Image19Click();
    void Image20Click();
    void Image21Click();
    void Image22Click();
    void Image23Click();
    void Image24Click();
    void Image25Click();
    void Image27Click();
    void Image28Click();
    void Image29Click();
    // The hover: a picture the mouse moves over stops drawing transparently; the mouse on the ellipse
    // makes every picture transparent again.
    void Image1MouseMove();
    void Image2MouseMove();
    void Image3MouseMove();
    void Image4MouseMove();
    void Image5MouseMove();
    void Image6MouseMove();
    void Image7MouseMove();
    void Image8MouseMove();
    void Image10MouseMove();
    void Image11MouseMove();
    void Image12MouseMove();
    void Image13MouseMove();
    void Image14MouseMove();
    void Image15MouseMove();
    void Image16MouseMove();
    void Image17MouseMove();
    void Image18MouseMove();
    void Image19MouseMove();
    void Image20MouseMove();
    void Image21MouseMove();
    void Image22MouseMove();
    void Image23MouseMove();
    void Image24MouseMove();
    void Image25MouseMove();
    void Image27MouseMove();
    void Image28MouseMove();
    void Image29MouseMove();
    void Shape2MouseMove();
    // The rights mirror.
    void FormActivate();

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void buildBands();
    void buildPictures();
    void runItem(const QString& component);
    // What a click on the control of that name does: a category button's step, or the item it runs.
    void controlClick(const QString& name);
    // Wires the control's signal to its handler, the control's name followed by the event.
    void wireToHandler(QObject* control, const QMetaMethod& signal, const char* event);

    QList<NavPicture*> m_pictures;
    QHash<QString, QToolButton*> m_buttons;
    QButtonGroup* m_categoryGroup = nullptr;
    int m_category = 0;
};

// The navigation window while it exists, or null.
TForm2* Form2();

} // namespace Kavrel
