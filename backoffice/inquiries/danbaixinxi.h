#pragma once
// Unit Danbaixinxi: TForm42 "前台当班信息", the open shifts of the front-desk operators as the data
// server computes them at this moment (pilianluri "11"), one row per open shift in danbanxinxi's layout.
// The rows live in the window only and vanish with the next 刷新.

#include <QWidget>

class QToolButton;

namespace Platform {
class ClientDataSet;
class DBGrid;
} // namespace Platform

namespace Kavrel {

class TForm42 : public QWidget {
    Q_OBJECT
public:
    TForm42();

    QToolButton* SpeedButton4; // 刷新
    QToolButton* SpeedButton5; // 关闭
    Platform::DBGrid* DBGrid1;
    Platform::ClientDataSet* ClientDataSet3; // the front-desk operators (chaozhuoyuan)
    Platform::ClientDataSet* ClientDataSet1; // the rows shown (danbanxinxi)
    Platform::ClientDataSet* ClientDataSet2; // pilianluri

public slots:
    void SpeedButton4Click(); // 刷新
    void SpeedButton5Click(); // 关闭
};

// The open-shift window while one is open, else null.
TForm42* Form42();

} // namespace Kavrel
