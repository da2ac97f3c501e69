#pragma once
// Unit Shouzhileixin: TForm30 "收支类型", the income and expense types (`shouzhileixin`). Under PickCode 20 a
// double-click writes the item's name into the income and expense bill (ItemTypePick); 打 印 prints the
// banded "收支类型表".

#include "backoffice/listwindows/masterlistwindow.h"

namespace Kavrel {

class ItemTypePrintout;

MasterListConfig ItemTypeListConfig();

class TForm30 : public MasterListWindow {
    Q_OBJECT
public:
    explicit TForm30(QWidget* parent = nullptr);
    ~TForm30() override;

    ItemTypePrintout& Printout() { return *m_printout; }

    void SpeedButton6Click() override; // 打 印: its own printout

protected:
    QDialog* CreateInputBox(const BoxTarget& target) override;

private:
    std::unique_ptr<ItemTypePrintout> m_printout;
};

TForm30* Form30();

} // namespace Kavrel
