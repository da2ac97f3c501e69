#pragma once
// The inputs the supplier and customer boxes share, in Enter-chain order: 编号, 名称, 职务, 电话, 手机,
// 拼音码, 地址, 店名, 邮编, QQ, Email, 开户行, 银行帐户, 税务登记号, 营业执照号, 备注. The fields behind
// 编号, 名称 and 电话 are named differently in the two tables.

#include "backoffice/listwindows/recordinputbox.h"

namespace Kavrel {

QList<BoxInput> PartnerInputs(const QString& codeField, const QString& nameField, const QString& phoneField);

// Where the customer box puts its salesman: after 开户行.
inline constexpr int kAfterBankInput = 12;

} // namespace Kavrel
