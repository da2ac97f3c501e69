#pragma once
// Unit Kehuchuxiao: TForm65 "客户促销配置", the customer promotion targets (`kehuchuxiao`). 新 增 appends an
// empty row that is typed in the grid; no pick, no column settings.

#include "backoffice/masterdata/pricing/pricegridwindow.h"

namespace Kavrel {

class TForm65 : public PriceGridWindow {
    Q_OBJECT
public:
    explicit TForm65(QWidget* parent = nullptr);

public slots:
    void SpeedButton1Click() override;
};

TForm65* Form65();

} // namespace Kavrel
