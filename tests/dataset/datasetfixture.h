#pragma once
// Small packets shared by the dataset tests.

#include "platform/dataset/datapacket.h"

inline Platform::DataPacket goodsPacket() {
    using Platform::FieldType;
    Platform::DataPacket p;
    p.fields = {{"编号", FieldType::Text, 20},
                {"名称", FieldType::Text, 50},
                {"数量", FieldType::Float, 0},
                {"单价", FieldType::Money, 0},
                {"仓库", FieldType::Text, 20}};
    p.rows = {{"01", "苹果", 10.0, 2.5, "总仓"},
              {"02", "香蕉", 0.0, 1.2, ""},
              {"03", "apple", 5.0, 3.0, "分仓"},
              {"04", "Apple", QVariant(), 4.0, QVariant()}};
    return p;
}

// Rows 1..n with an integer id and a text name "r<id>".
inline Platform::DataPacket numberedPacket(int n) {
    Platform::DataPacket p;
    p.fields = {{"id", Platform::FieldType::Int, 0}, {"name", Platform::FieldType::Text, 10}};
    for (int i = 1; i <= n; ++i)
        p.rows.append(QVariantList{qint64(i), QStringLiteral("r%1").arg(i)});
    return p;
}
