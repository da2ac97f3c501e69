/*
 * Declares a window's fields on a dataset in table order, and walks all rows with view updates
 * held off and the current row put back.
 */
#include "platform/dataset/declarefields.h"

namespace Platform {

void DeclareFields(ClientDataSet& data, const QList<FieldDecl>& fields) {
    for (const FieldDecl& decl : fields) {
        Field* field = data.AddField(QString::fromUtf16(decl.name), decl.type, decl.size, decl.kind);
        // A field with no grid width is hidden; label and format replace the defaults only when
        // given.
        field->Visible = decl.shown > 0;
        field->DisplayWidth = decl.shown;
        if (decl.label)
            field->DisplayLabel = QString::fromUtf16(decl.label);
        if (decl.format)
            field->DisplayFormat = QString::fromUtf16(decl.format);
    }
}

void ForEachRow(ClientDataSet& data, const std::function<void()>& visit) {
    if (!data.Active() || data.IsEmpty())
        return;
    // Back to the row and the views' updates however the walk ends.
    struct Restore {
        ClientDataSet& data;
        ClientDataSet::Bookmark row;
        ~Restore() {
            // The visits may remove the bookmarked row, so the position returns only to a valid
            // bookmark; EnableControls runs either way, even when visit throws.
            if (data.BookmarkValid(row))
                data.GotoBookmark(row);
            data.EnableControls();
        }
    } restore{data, data.GetBookmark()};
    data.DisableControls();
    for (data.First(); !data.Eof(); data.Next())
        visit();
}

} // namespace Platform
