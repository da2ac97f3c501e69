#pragma once
// The one-bill-window rule: the back office has one bill window, so a bill item refuses while the bill
// window stands for another bill type, raises it when it stands for its own, and creates it otherwise.

#include <QList>
#include <QString>
#include <QStringList>

namespace Kavrel {

struct BillItemRule {
    QString component;      // the menu item
    QString ownCaption;     // the caption the bill window bears for this item's code
    QStringList refusedFor; // open captions that refuse this item, in the order they are tested
    QString billName;       // how the refusal names this item
};

// The rule of a bill item of the main menu, or null.
const BillItemRule* FindBillItemRule(const QString& component);

struct OpenChild {
    QString caption;
    bool billWindow = false; // the child is the bill window, whatever it shows
};

struct BillDecision {
    enum Kind { Create, Raise, Refuse };
    Kind kind = Create;
    int child = -1;  // Raise: the child to bring to the top
    QString message; // Refuse: the text of the plain box
};

// children: least recently active first. The first child that matches a listed caption refuses, the
// first that bears the own caption is raised; one bill window of another type refuses as well, so that
// no second bill window ever opens.
BillDecision DecideBillWindow(const BillItemRule& rule, const QList<OpenChild>& children);

} // namespace Kavrel
