/*
 * Card search over vipcard by 卡号, 名称, 电话 or 手机, with each mode searching only its own column.
 */
#include "backoffice/membership/core/cardsearch.h"

namespace Kavrel {

const QList<SearchMode>& CardSearchModes() {
    static const QList<SearchMode> modes = [] {
        QList<SearchMode> all;
        for (const char* column : {"卡号", "名称", "电话", "手机"})
            all.append({QString::fromUtf8(column), {QString::fromUtf8(column)}});
        return all;
    }();
    return modes;
}

BoundQuery CardSearchQuery(const QString& column, const QString& text) {
    const QList<SearchMode>& modes = CardSearchModes();
    const bool known =
        std::any_of(modes.begin(), modes.end(), [&](const SearchMode& mode) { return mode.name == column; });
    // An unknown column falls back to the first mode, 卡号.
    return BuildSearchQuery(QStringLiteral("vipcard"), modes, known ? column : modes.first().name, text);
}

} // namespace Kavrel
