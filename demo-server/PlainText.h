#pragma once

#include <string>
#include <string_view>

namespace solbargo::demo {

// The text of an order for mail readers that show no HTML, in one pass over the document
// (its time grows with its length only): a line break where the document breaks lines
// (<br>, </tr>, </h1>, </table>, </div>), a space after each cell (</td>), every other tag
// dropped, the head, style, script and title elements dropped with their content, the
// entities the order uses decoded (&ensp; &nbsp; &lt; &gt; &quot; &amp;), and CR LF line ends.
std::string htmlToPlainText(std::string_view html);

} // namespace solbargo::demo
