#pragma once
// The workshop's vehicle register, table `car`, without widgets: its columns in the order the vehicle
// list declares them, each with the entry box's control that shows and writes it; the list's searches;
// the plate check; the day that stands for a date nobody set.

#include "backoffice/masterdata/core/duplicatecheck.h"
#include "backoffice/masterdata/core/searchquery.h"
#include "platform/dataset/datapacket.h"
#include "rules/providers/catalogue.h"

#include <QDate>
#include <QVariant>
#include <memory>

namespace Kavrel {

inline const QString kCarTable = QStringLiteral("car");

struct CarColumn {
    QString name;
    Platform::FieldType type; // Text, Int or DateTime
    int size;                 // characters of a text column
    QString control;          // EditN, ComboBoxN or DateTimePickerN of the entry box
};

// The 44 columns in the list's order.
const QList<CarColumn>& CarColumns();
// The thirteen date-time columns.
QStringList CarDateColumns();

// The day a date nobody set is stored as (the date value 0).
QDate NoCarDate();
// The day a stored date shows in the entry box: a value with no date reads as NoCarDate.
QDate CarDate(const QVariant& stored);

// The search selector's six items; each names the one column the text is looked for in.
QList<SearchMode> CarSearchModes();
// The list's search: a blank text lists every vehicle whatever the selector holds; a selector text that
// is none of the six gives an empty statement (the provider runs its last one again).
BoundQuery CarSearchQuery(const QString& modeName, const QString& text);

// The check that no other vehicle has the plate: `Fact_ku` "caredit", the plate followed by 36 blanks.
std::shared_ptr<DuplicateCheck> CarPlateCheck();

} // namespace Kavrel
