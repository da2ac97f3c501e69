/*
 * Decides from the start mode whether to register or unregister the server class and whether the
 * program ends. REGSERVER and UNREGSERVER end with 0 on success or 1 after the error box. A manual
 * start registers itself and, when that fails, lets the user continue or quit. Automation and
 * embedding starts do nothing.
 */
#include "svr/registration.h"

#include "platform/comreg/serverclass.h"
#include "platform/ui/messagebox.h"
#include "svr/comtestclass.h"

namespace Sedran {

namespace {

const QString kHrcheckTitle = QStringLiteral("HRCHECK: ");

QString describe(const Platform::RegistrationError& error) {
    return QStringLiteral("%1: %2").arg(error.step, error.message);
}

} // namespace

std::optional<int> registerForStart(StartMode mode, const QString& programPath, const QString& registryPath) {
    switch (mode) {
    case StartMode::RegServer:
    case StartMode::UnregServer: {
        // failed holds the error of the step that failed, and is empty on success.
        const auto failed = mode == StartMode::RegServer
                                ? Platform::registerServer(registryPath, comtestClass(), programPath)
                                : Platform::unregisterServer(registryPath, comtestClass());
        if (!failed)
            return 0;
        Platform::messageBox(describe(*failed), kHrcheckTitle, Platform::MbOk | Platform::MbIconError);
        return 1;
    }
    case StartMode::Manual: {
        const auto failed = Platform::registerServer(registryPath, comtestClass(), programPath);
        if (!failed)
            return std::nullopt;
        const int answer = Platform::messageBox(
            describe(*failed) + QStringLiteral("\n\n确定: 不注册, 继续运行数据服务器\n取消: 结束程序"),
            kHrcheckTitle, Platform::MbOkCancel | Platform::MbIconError);
        // OK goes on without registering. Any other answer, including Cancel, ends with 1.
        return answer == Platform::IdOk ? std::nullopt : std::optional<int>(1);
    }
    case StartMode::Automation:
    case StartMode::Embedding:
        break;
    }
    return std::nullopt;
}

} // namespace Sedran
