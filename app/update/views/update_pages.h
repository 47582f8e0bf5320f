#pragma once

#include <QString>

namespace velmora {

// The service's fixed pages, for when no offer names its own.
QString downloadPageUrl();
QString notesPageUrl();

// Opens a page in the browser; a page that cannot be opened is ignored.
void openUpdatePage(const QString& url);

}  // namespace velmora
