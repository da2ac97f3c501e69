#pragma once
// The bill window as far as a pick sees it: the partner box Edit2 and the balance box Edit5.

#include "backoffice/shell/windowregistry.h"

#include <QLineEdit>
#include <QWidget>

namespace Kavrel {

class TForm9 : public QWidget {
    Q_OBJECT
public:
    TForm9() {
        WindowRegistry::Track(this);
        Edit2 = new QLineEdit(this);
        Edit2->setObjectName(QStringLiteral("Edit2"));
        Edit5 = new QLineEdit(this);
        Edit5->setObjectName(QStringLiteral("Edit5"));
    }
    QLineEdit* Edit2;
    QLineEdit* Edit5;
};

} // namespace Kavrel
