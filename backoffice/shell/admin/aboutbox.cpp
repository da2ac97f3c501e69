/*
 * Builds the "版本信息" dialog from fixed labels for the product, version, maker and comments, plus a
 * web address read from the [config] web key of the back-office ini file. The address becomes a
 * clickable link only when it parses as an http or https URL. Any other address is shown as plain
 * text, so nothing else can be opened from the box.
 */
#include "backoffice/shell/admin/aboutbox.h"

#include "backoffice/shell/iniconfig.h"
#include "backoffice/shell/windowregistry.h"
#include "platform/settings/inifile.h"
#include "platform/ui/namedcontrols.h"

#include <QDesktopServices>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QUrl>
#include <QVBoxLayout>

namespace Kavrel {

using namespace Qt::StringLiterals;

namespace {
// Registers the dialog type with the window registry during static initialisation.
const WindowRegistration<TAboutBox> aboutboxRegistration;

// The value is trimmed, so an entry of only blanks gives an empty address and an empty line.
QString webAddress() {
    Platform::IniFile ini(BackOfficeIniPath());
    ini.load();
    return ini.value(u"config"_s, u"web"_s).trimmed();
}

// Only a web page opens from the box; any other kind of address is shown as plain text.
QUrl webUrl(const QString& address) {
    // fromUserInput adds http to a bare host name, so such an entry still becomes a link. An empty
    // address gives an invalid URL and is shown as empty plain text.
    const QUrl url = QUrl::fromUserInput(address);
    return url.isValid() && (url.scheme() == u"http"_s || url.scheme() == u"https"_s) ? url : QUrl();
}
} // namespace

TAboutBox::TAboutBox(QWidget* owner) : QDialog(owner) {
    WindowRegistry::Track(this);
    setObjectName(u"AboutBox"_s);
    setWindowTitle(u"版本信息"_s);

    ProductName = Platform::namedLabel(this, "ProductName", u"Venkor进销存管理系统"_s);
    QFont big = ProductName->font();
    big.setPointSize(big.pointSize() + 4);
    big.setBold(true);
    ProductName->setFont(big);
    Version = Platform::namedLabel(this, "Version", u"版本 v11.05"_s);
    Copyright = Platform::namedLabel(this, "Copyright", u"Venkor 软件"_s);
    Comments = Platform::namedLabel(this, "Comments", u"进货、销售、库存、往来账与会员管理"_s);
    // The shop's supplier fills in its own address; without one the line stays empty.
    const QString address = webAddress();
    const QUrl url = webUrl(address);
    WebAddress = Platform::namedLabel(this, "WebAddress", QString());
    // An empty URL means webUrl rejected the address.
    if (url.isEmpty()) {
        WebAddress->setTextFormat(Qt::PlainText);
        WebAddress->setText(address);
    } else {
        WebAddress->setTextFormat(Qt::RichText);
        // The label renders rich text, so both the href and the shown text are HTML-escaped; the
        // href uses the fully encoded form.
        WebAddress->setText(u"<a href=\"%1\">%2</a>"_s.arg(url.toString(QUrl::FullyEncoded).toHtmlEscaped(),
                                                           address.toHtmlEscaped()));
        WebAddress->setTextInteractionFlags(Qt::LinksAccessibleByMouse | Qt::LinksAccessibleByKeyboard);
        // The lambda opens the captured, checked URL rather than the activated link text, so only
        // the validated address can open.
        connect(WebAddress, &QLabel::linkActivated, this, [url] { QDesktopServices::openUrl(url); });
    }
    OKButton = Platform::makeNamed<QPushButton>(this, "OKButton", u"确  定"_s);

    auto* layout = new QVBoxLayout(this);
    for (QLabel* l : {ProductName, Version, Copyright, Comments, WebAddress})
        layout->addWidget(l);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(OKButton);
    buttons->addStretch();
    layout->addLayout(buttons);
    setMinimumWidth(340);

    connect(OKButton, &QPushButton::clicked, this, &QDialog::accept);
}

} // namespace Kavrel
