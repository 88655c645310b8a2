// The browser around the game: what the page tells and what it does for the game.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace platform::web {

// navigator.onLine, which the page's online and offline events keep current.
bool online();
// Opens an http or https link in a new tab, cut off from this page; false when the
// browser blocked it.
bool open_link(const std::string& url);

enum class Shared { Failed, Sheet, Download };
// Hands a file to the browser's share sheet where it takes files, else downloads it.
Shared share(const std::vector<std::uint8_t>& bytes, const std::string& mime_type, const std::string& file_name,
             const std::string& title, const std::string& text);

// Fetches `url` (relative to the page) into the file `path`; the file appears once the
// whole of it has arrived. A failed fetch may be asked for again.
void fetch_file(const std::string& url, const std::string& path);

// Writes the data folder through to the browser's storage (IndexedDB).
void sync_storage();
// Tells the page the program is over, with its exit code.
void report_exit(int code);

}  // namespace platform::web
