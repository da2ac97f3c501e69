/*
 * Picks the start mode by testing four switches in a fixed order, so when several are given the
 * order of the tests, not of the arguments, decides.
 */
#include "svr/startmode.h"

namespace Sedran {

namespace {

// The first character, '/' or '-', is dropped and the rest compared whole, ignoring case:
// "/regserver" matches REGSERVER, while "--RegServer" leaves "-RegServer" and does not.
bool hasSwitch(const QStringList& arguments, const QString& name) {
    for (const QString& argument : arguments) {
        if ((argument.startsWith(QLatin1Char('/')) || argument.startsWith(QLatin1Char('-'))) &&
            argument.mid(1).compare(name, Qt::CaseInsensitive) == 0)
            return true;
    }
    return false;
}

} // namespace

StartMode startModeFrom(const QStringList& arguments) {
    if (hasSwitch(arguments, QStringLiteral("REGSERVER")))
        return StartMode::RegServer;
    if (hasSwitch(arguments, QStringLiteral("UNREGSERVER")))
        return StartMode::UnregServer;
    if (hasSwitch(arguments, QStringLiteral("AUTOMATION")))
        return StartMode::Automation;
    if (hasSwitch(arguments, QStringLiteral("EMBEDDING")))
        return StartMode::Embedding;
    return StartMode::Manual;
}

} // namespace Sedran
