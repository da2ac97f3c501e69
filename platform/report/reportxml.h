#pragma once
// The template file: a design written as XML of this system's own. The file name is the caller's
// ("report/xiao.fr3"); the content is always this format.

#include "platform/report/reportdesign.h"

#include <QByteArray>
#include <QString>

namespace Platform {

QByteArray designToXml(const ReportDesign& design);
// Returns false with a reason when the bytes are not a design of this format; *design is then untouched.
bool designFromXml(const QByteArray& xml, ReportDesign* design, QString* error = nullptr);

bool saveDesign(const QString& path, const ReportDesign& design, QString* error = nullptr);
bool loadDesign(const QString& path, ReportDesign* design, QString* error = nullptr);

} // namespace Platform
