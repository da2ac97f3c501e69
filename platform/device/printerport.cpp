/*
 * Prints through one session at a time, either to a network printer over TCP or to a path, and
 * keeps the reason for the first failure. PrinterPortConfig is built from a target text or a
 * settings file. PortSession must then be opened, written and closed in that order. fail() records
 * a reason only once and closes the device, so every later call returns false. Text mode puts a CR
 * before each LF, and writeText encodes text in the configured code page. WriteToPort runs the
 * three steps and stops at the first one that fails.
 */
#include "platform/device/printerport.h"

#include "platform/settings/inifile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStringEncoder>
#include <QTcpSocket>
#include <QUrl>

namespace Platform {

namespace {

#ifdef Q_OS_WIN
// fromTarget uses this port when the target is empty, and PortHasPrinter checks whether its device
// is there.
const QString kFirstParallelPort = QStringLiteral("LPT1");
#else
const QString kFirstParallelPort = QStringLiteral("/dev/lp0");
#endif

// Only the case-sensitive /dev/ prefix marks a device. Every other path goes through the file
// branch of open().
bool isDevicePath(const QString& path) {
    return path.startsWith(QLatin1String("/dev/"));
}

// A device node (a character device, or a link to one); a regular file or a folder is no printer.
bool printerDevicePresent(const QString& path) {
    // exists() follows links, so a link to a character device counts and a link to nothing does
    // not. isFile() and isDir() also follow the link.
    const QFileInfo info(path);
    return info.exists() && !info.isFile() && !info.isDir();
}

// Why a file would not open, in the words of the people at the till: the system's own text is English.
QString openFailure(const QFile& file) {
    // The checks go from the folder inward: a missing folder first, then a folder at the path
    // itself, then permissions. Anything else gets the general message.
    const QFileInfo info(file.fileName());
    if (!info.absoluteDir().exists())
        return QStringLiteral("文件夹不存在");
    if (info.isDir())
        return QStringLiteral("这是文件夹，不是打印机或文件");
    if (file.error() == QFileDevice::PermissionsError)
        return QStringLiteral("没有写入权限");
    return QStringLiteral("无法打开");
}

// A printer that takes no more bytes is off, out of paper or unplugged, whatever the system calls it.
QString writeFailure() {
    // Every short write to a path gets this one text, whatever the device reported.
    return QStringLiteral("写入失败，请检查打印机是否开机、有纸并已连接");
}

// Each message ends with host:port so the user can tell which network printer failed; errors not
// listed here get the general text.
QString networkFailure(const QTcpSocket& socket, const PrinterPortConfig& config) {
    const QString where = QStringLiteral("%1:%2").arg(config.host).arg(config.tcpPort);
    switch (socket.error()) {
    case QAbstractSocket::ConnectionRefusedError:
        return QStringLiteral("网络打印机拒绝连接（%1）").arg(where);
    case QAbstractSocket::HostNotFoundError:
        return QStringLiteral("找不到网络打印机（%1）").arg(where);
    case QAbstractSocket::SocketTimeoutError:
        return QStringLiteral("网络打印机没有应答（%1）").arg(where);
    case QAbstractSocket::RemoteHostClosedError:
        return QStringLiteral("网络打印机断开了连接（%1）").arg(where);
    default:
        return QStringLiteral("网络打印机出错（%1）").arg(where);
    }
}

// A CR goes before every LF, even one that already follows a CR, so "a\r\nb" becomes "a\r\r\nb".
// The reserve is exact: "a\nb" is 3 bytes with one LF, so 4 are reserved.
QByteArray printerLineEnds(const QByteArray& bytes) {
    QByteArray out;
    out.reserve(bytes.size() + bytes.count('\n'));
    for (const char c : bytes) {
        if (c == '\n')
            out.append('\r');
        out.append(c);
    }
    return out;
}

} // namespace

PrinterPortConfig PrinterPortConfig::fromTarget(const QString& target) {
    PrinterPortConfig config;
    const QString t = target.trimmed();
    if (t.startsWith(QLatin1String("tcp://"), Qt::CaseInsensitive)) {
        const QUrl url(t);
        config.kind = Kind::Tcp;
        config.host = url.host();
        config.tcpPort = quint16(url.port(9100));
        return config;
    }
    // A target that is empty or only spaces becomes the first parallel port, with the default kind
    // Path.
    config.path = t.isEmpty() ? kFirstParallelPort : t;
    return config;
}

// The result of load() is not checked. A key that gives no value leaves an empty target, which
// means the first parallel port. The current code page (GBK by default) is what the lookup falls
// back to.
PrinterPortConfig PrinterPortConfig::fromIni(const QString& iniPath, const QString& portName) {
    IniFile ini(iniPath);
    ini.load();
    PrinterPortConfig config = fromTarget(ini.value(QStringLiteral("printer"), portName));
    config.codePage = ini.value(QStringLiteral("printer"), QStringLiteral("codepage"), config.codePage);
    return config;
}

// Nothing is opened yet; open() has to come first.
PortSession::PortSession(const PrinterPortConfig& config, PortMode mode) : m_config(config), m_mode(mode) {}

// The destructor closes only what is still open and ignores close()'s result, so a caller that
// needs the outcome has to call close() itself.
PortSession::~PortSession() {
    if (m_device && m_device->isOpen())
        close();
}

// Later reasons never replace the first one. The device is closed but kept, so isOpen() is false
// afterwards and every other method stops at the m_error check.
bool PortSession::fail(const QString& reason) {
    if (m_error.isEmpty())
        m_error = reason;
    if (m_device)
        m_device->close();
    return false;
}

bool PortSession::open() {
    // A session that failed cannot be reopened; it needs a new PortSession.
    if (!m_error.isEmpty())
        return false;
    // The code page is checked before anything is opened, so an unknown one fails without touching
    // the printer. encode() would otherwise return empty bytes.
    if (!QStringEncoder(m_config.codePage.toLatin1().constData()).isValid())
        return fail(QStringLiteral("不支持的代码页 %1").arg(m_config.codePage));
    if (m_config.kind == PrinterPortConfig::Kind::Tcp) {
        auto socket = std::make_unique<QTcpSocket>();
        // This blocks for up to timeoutMs (5000 by default). On failure m_device is still null, so
        // fail() closes nothing and the socket is destroyed on return.
        socket->connectToHost(m_config.host, m_config.tcpPort, QIODevice::WriteOnly);
        if (!socket->waitForConnected(m_config.timeoutMs))
            return fail(networkFailure(*socket, m_config));
        m_device = std::move(socket);
        return true;
    }
    // A device is opened, never made: a printer that is not connected must not turn into a file that
    // swallows receipts and drawer pulses (nor may a file left at its path by accident stand in for it).
    const bool device = isDevicePath(m_config.path);
    if (device && !printerDevicePresent(m_config.path))
        return fail(QStringLiteral("打印机未连接（%1）").arg(m_config.path));
    // Append: a file collects every session; a device takes it as a plain write.
    QIODevice::OpenMode mode = QIODevice::WriteOnly | QIODevice::Append | QIODevice::Unbuffered;
    // ExistingOnly makes open fail rather than create a file, in case the node disappears between
    // the check above and this call.
    if (device)
        mode |= QIODevice::ExistingOnly;
    auto file = std::make_unique<QFile>(m_config.path);
    const bool opened = file->open(mode);
    // The reason is read from the file before it is moved into m_device. Storing it even when the
    // open failed lets fail() close it.
    const QString reason = opened ? QString() : openFailure(*file);
    m_device = std::move(file);
    // fail() always returns false, so this returns whether the open succeeded.
    return opened || fail(QStringLiteral("打印机无法写入（%1）：%2").arg(m_config.path, reason));
}

bool PortSession::write(const QByteArray& bytes) {
    if (!m_error.isEmpty())
        return false;
    if (!m_device || !m_device->isOpen())
        return fail(QStringLiteral("打印端口没有打开"));
    const QByteArray out = m_mode == PortMode::Text ? printerLineEnds(bytes) : bytes;
    auto* socket = qobject_cast<QTcpSocket*>(m_device.get());
    // For a socket, write() only fills the socket's buffer. Network errors show up in the wait
    // loop below.
    if (m_device->write(out) != out.size())
        return fail(socket ? networkFailure(*socket, m_config) : writeFailure());
    if (socket) {
        // Each wait may take up to timeoutMs. write() returns only once the buffer is empty, that
        // is, once every byte has been handed to the system.
        while (socket->bytesToWrite() > 0)
            if (!socket->waitForBytesWritten(m_config.timeoutMs))
                return fail(networkFailure(*socket, m_config));
    }
    return true;
}

bool PortSession::writeText(const QString& text) {
    // open() has already rejected an unknown code page, so the encoding here is not empty because
    // of one.
    return write(encode(text));
}

bool PortSession::close() {
    // For a session that was never opened, or one that failed (fail() has already closed it), this
    // only reports whether there was an error.
    if (!m_device || !m_device->isOpen())
        return m_error.isEmpty();
    if (auto* socket = qobject_cast<QTcpSocket*>(m_device.get())) {
        socket->disconnectFromHost();
        // The socket may already be unconnected if nothing was pending; only otherwise is there a
        // wait for the disconnect.
        if (socket->state() != QAbstractSocket::UnconnectedState &&
            !socket->waitForDisconnected(m_config.timeoutMs))
            return fail(networkFailure(*socket, m_config));
    }
    m_device->close();
    return m_error.isEmpty();
}

QByteArray PortSession::encode(const QString& text) const {
    // A new encoder is made on each call from the code page name converted to Latin-1.
    QStringEncoder encoder(m_config.codePage.toLatin1().constData());
    return encoder.isValid() ? QByteArray(encoder.encode(text)) : QByteArray();
}

QString FirstParallelPort() {
    return kFirstParallelPort;
}

bool PortHasPrinter(const QString& target, const QString& firstParallelPort) {
    // A target that is not empty always counts, even one that cannot be reached. An empty target
    // counts only when the node at the first parallel port is present.
    return !target.trimmed().isEmpty() || printerDevicePresent(firstParallelPort);
}

bool WriteToPort(const PrinterPortConfig& config, PortMode mode, const QByteArray& bytes, QString* error) {
    PortSession session(config, mode);
    // The && stops at the first false, and the failed step has already closed the device. On
    // success *error is left as it was.
    const bool written = session.open() && session.write(bytes) && session.close();
    if (!written && error)
        *error = session.errorString();
    return written;
}

} // namespace Platform
