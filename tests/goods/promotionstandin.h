#pragma once
// The promotion-price window as far as a goods pick sees it: its list ClientDataSet1.

#include "backoffice/shell/windowregistry.h"
#include "platform/dataset/clientdataset.h"

#include <QWidget>

namespace Kavrel {

class TForm44 : public QWidget {
    Q_OBJECT
public:
    TForm44() {
        WindowRegistry::Track(this);
        ClientDataSet1 = new Platform::ClientDataSet(this);
        ClientDataSet1->setObjectName(QStringLiteral("ClientDataSet1"));
        for (const char* name :
             {"商品编号", "商品名称", "开始日期", "结束日期", "操作日期", "操作员", "数量"})
            ClientDataSet1->AddField(QString::fromUtf8(name), Platform::FieldType::Text, 30);
        ClientDataSet1->AddField(QStringLiteral("原单价"), Platform::FieldType::Float);
        ClientDataSet1->CreateDataSet();
    }
    Platform::ClientDataSet* ClientDataSet1;
};

} // namespace Kavrel
