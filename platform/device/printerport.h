#pragma once
// A printer port such as "LPT1" as the till writes to it: the settings map the port's name to where its
// bytes go (a device path such as /dev/usb/lp0, a file, or a network printer "tcp://host:9100"), and to
// the code page its texts are written in (GBK unless set otherwise). Each print opens one session and
// closes it: a text session turns every line feed into CR LF, a raw session writes the bytes as they are.
// A path under /dev is a device: it is opened when it is there and never made, so that a printer that
// is not connected fails the session ("打印机未连接") rather than leave its bytes in a new file; any other
// path is a file, made on the first session.

#include <QByteArray>
#include <QString>
#include <memory>

class QIODevice;

namespace Platform {

struct PrinterPortConfig {
    enum class Kind { Path, Tcp };
    Kind kind = Kind::Path;
    QString path;           // device or file (Path)
    QString host;           // network printer (Tcp)
    quint16 tcpPort = 9100; // the raw printing port of network printers
    QString codePage = QStringLiteral("GBK");
    int timeoutMs = 5000; // a network printer that does not answer in time fails the session

    // "tcp://host[:port]" for a network printer, anything else a path; empty: the system's first
    // parallel port.
    static PrinterPortConfig fromTarget(const QString& target);
    // Section [printer] of a settings file: the key named by the port ("LPT1") gives the target, the key
    // codepage the code page.
    static PrinterPortConfig fromIni(const QString& iniPath, const QString& portName);
};

enum class PortMode {
    Text, // every LF goes out as CR LF
    Raw,  // bytes as they are
};

class PortSession {
public:
    PortSession(const PrinterPortConfig& config, PortMode mode);
    ~PortSession(); // closes what is still open
    PortSession(const PortSession&) = delete;
    PortSession& operator=(const PortSession&) = delete;

    // Each returns false on failure, with errorString() telling why; a failed session stays failed.
    bool open();
    bool write(const QByteArray& bytes);
    bool writeText(const QString& text); // in the port's code page
    bool close();                        // flushes; a network printer has had every byte when it returns

    QString errorString() const { return m_error; }
    // The text in the port's code page; empty for an unknown code page.
    QByteArray encode(const QString& text) const;

private:
    bool fail(const QString& reason);

    PrinterPortConfig m_config;
    PortMode m_mode;
    std::unique_ptr<QIODevice> m_device;
    QString m_error;
};

// The device a port without a target writes to: the system's first parallel port.
QString FirstParallelPort();

// Whether a print to a port has a printer to try: a target the settings name, or the first parallel port
// when its device is there (a receipt printer plugged into it needs no setting).
bool PortHasPrinter(const QString& target, const QString& firstParallelPort = FirstParallelPort());

// A whole session at once: open, write, close. False with the reason on the first failure.
bool WriteToPort(const PrinterPortConfig& config, PortMode mode, const QByteArray& bytes,
                 QString* error = nullptr);

} // namespace Platform
