#pragma once
// Unit Kehuchuxiao: TForm65 "客户促销配置", the customer promotion targets (`kehuchuxiao`). 新 增 appends an
// empty row that is typed in the grid (a list edited in place); no pick, no column settings.

#include "backoffice/listwindows/masterlistwindow.h"

namespace Kavrel {

class TForm65 : public MasterListWindow {
    Q_OBJECT
public:
    explicit TForm65(QWidget* parent = nullptr);
};

TForm65* Form65();

} // namespace Kavrel
