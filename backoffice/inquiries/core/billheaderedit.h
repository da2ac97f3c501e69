#pragma once
// The rewrite of a stored bill's header: one call of the procedure yewukehu in its mode "xiugai", which
// gives every stored line of the bill the new date, partner, salesman and note.

#include "platform/dataset/datapacket.h"
#include "rules/providers/catalogue.h"

#include <QDateTime>
#include <QList>

namespace Kavrel {

struct BillHeaderEdit {
    QString billNumber; // 单据号, as stored
    QString partner;    // 往来单位
    QDateTime date;     // 日期: the chosen day with a time of day
    QString salesman;   // 业务员
    QString note;       // 备注
};

// The procedure's parameters as declared, in order, with the values of the edit: the texts padded with
// the blanks the procedure trims, the date as the bill history stores it (the date alone at midnight).
QList<Platform::Param> billHeaderEditParams(const BillHeaderEdit& edit);

} // namespace Kavrel
