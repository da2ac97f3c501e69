#pragma once
// The keys of a search box over a list: Up and Down move the list's current row, Enter (either key) runs
// the box's action, such as taking the row; every other key types as usual.
//
//     new SearchKeys(Edit3, ClientDataSet2, [this] { DBGrid2DblClick(); });

#include <QObject>
#include <functional>

class QLineEdit;

namespace Platform {

class ClientDataSet;

class SearchKeys : public QObject {
    Q_OBJECT
public:
    // Owned by the box.
    SearchKeys(QLineEdit* box, ClientDataSet* list, std::function<void()> enter);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    ClientDataSet* m_list;
    std::function<void()> m_enter;
};

} // namespace Platform
