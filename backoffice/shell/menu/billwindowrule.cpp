/*
 * Holds the bill items of the main menu as a table of fourteen rules, built once, with a hash from
 * the menu component to each rule. DecideBillWindow scans the open children in two passes. The
 * first pass looks for a refusing caption or the item's own caption, in child order. The second
 * pass refuses because of any bill window still left. A refusal message names the open caption and
 * the item.
 */
#include "backoffice/shell/menu/billwindowrule.h"

#include <QHash>

namespace Kavrel {

namespace {

using namespace Qt::StringLiterals;

QString refusal(const QString& openCaption, const BillItemRule& rule) {
    // The wholesale item has always named itself so when a sales return stands in its way.
    const QString name =
        rule.component == u"N73" && openCaption == u"销售退货单" ? u"批销售单"_s : rule.billName;
    return u"请先关闭"_s + openCaption + u",再打开"_s + name;
}

QList<BillItemRule> buildRules() {
    const QString po = u"采购订单"_s, pu = u"进货单"_s, pr = u"进货退货单"_s, so = u"销售订单"_s,
                  sa = u"销售单"_s, sr = u"销售退货单"_s, lo = u"报损单"_s, st = u"盘点单"_s;
    return {
        {u"N72"_s, so, {po, pu, pr, sa, sr, lo, st}, so},
        {u"N2"_s, sa, {po, pu, pr, so, sr, lo, st}, sa},
        {u"N73"_s, u"批发销售单"_s, {po, pu, pr, sa, sr, lo, st}, u"批发销售单"_s},
        {u"N13"_s, sr, {po, pu, pr, sa, so, lo, st}, sr},
        {u"N71"_s, po, {so, pu, pr, sa, sr, lo, st}, po},
        {u"N3"_s, pu, {po, so, pr, sa, sr, lo, st}, pu},
        {u"N5"_s, pr, {po, pu, so, sa, sr, lo, st}, pr},
        {u"N31"_s, lo, {po, pu, pr, sa, sr, so, st}, lo},
        {u"N33"_s, st, {po, pu, pr, sa, sr, lo, so}, st},
        {u"N106"_s, u"调拔单"_s, {po, pu, pr, sa, sr, lo, so}, u"调拔单"_s},
        {u"N114"_s, u"调价单"_s, {po, pu, pr, sa, sr, so, st}, u"调价单"_s},
        {u"N90"_s, u"维修单"_s, {}, u"维修单"_s},
        {u"N104"_s, u"进货待定价单"_s, {}, u"进货待定价单"_s},
        {u"N105"_s, u"进货定价单"_s, {}, u"进货定价单"_s},
    };
}

} // namespace

const BillItemRule* FindBillItemRule(const QString& component) {
    static const QList<BillItemRule> rules = buildRules();
    // The pointers into rules stay valid because the static list is never changed after it is
    // built.
    static const QHash<QString, const BillItemRule*> index = [] {
        QHash<QString, const BillItemRule*> byComponent;
        for (const BillItemRule& rule : rules)
            byComponent.insert(rule.component, &rule);
        return byComponent;
    }();
    return index.value(component);
}

BillDecision DecideBillWindow(const BillItemRule& rule, const QList<OpenChild>& children) {
    for (int i = 0; i < children.size(); ++i) {
        const QString& caption = children[i].caption;
        // The refusal test comes before the own-caption test for each child, so an earlier
        // refusing child wins over a later matching one.
        if (rule.refusedFor.contains(caption))
            return {BillDecision::Refuse, -1, refusal(caption, rule)};
        if (caption == rule.ownCaption)
            return {BillDecision::Raise, i, QString()};
    }
    // Reached only when no caption matched; for example, N90, with an empty list, still refuses
    // while any bill window is open.
    for (const OpenChild& child : children) {
        if (child.billWindow)
            return {BillDecision::Refuse, -1, refusal(child.caption, rule)};
    }
    // The default decision is Create with no child.
    return {};
}

} // namespace Kavrel
