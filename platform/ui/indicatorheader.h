#pragma once
// The narrow row indicator at the left of a DBGrid: a mark on the current row, no row numbers (which
// would make the header measure every row of a large dataset).

#include <QHeaderView>

namespace Platform {

class IndicatorHeader : public QHeaderView {
    Q_OBJECT
public:
    explicit IndicatorHeader(QWidget* parent);

protected:
    void paintSection(QPainter* painter, const QRect& rect, int logicalIndex) const override;
    QSize sizeHint() const override;
};

} // namespace Platform
