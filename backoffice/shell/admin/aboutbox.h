#pragma once
// TAboutBox "版本信息": the product name and version, the maker and its contacts, and the web address,
// which opens in the system's browser.

#include <QDialog>

class QLabel;
class QPushButton;

namespace Kavrel {

class TAboutBox : public QDialog {
    Q_OBJECT
public:
    explicit TAboutBox(QWidget* owner = nullptr);

    QLabel* ProductName;
    QLabel* Version;
    QLabel* Copyright;
    QLabel* Comments;
    QLabel* WebAddress;    // a link: a click opens it
    QPushButton* OKButton; // 确  定
};

} // namespace Kavrel
