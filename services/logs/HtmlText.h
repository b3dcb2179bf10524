#pragma once

#include <string>
#include <string_view>

namespace Brindle::Utility {

// `text` (UTF-8) made safe to show in an HTML page: & < > " ' become &amp; &lt; &gt; &quot;
// &#39;, and the Latin-1 characters U+00A0 to U+00FF become decimal references (&#233;).
// Everything else, malformed bytes included, is kept as it is.
std::string HtmlEscape(std::string_view text);

}  // namespace Brindle::Utility
