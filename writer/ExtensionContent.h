// The content of kept extension elements in document order, for the writers
// of both kinds of save.
#pragma once

#include <cstddef>
#include <deque>

#include <corvane/model/Extension.h>

namespace corvane {

class TExtensionContentWalk {
public:
    // Hands `sink` each element of `extensions` with its subtree, depth
    // first from a stack of its own (a million nested elements need no
    // recursion):
    //   Open(element, top): an element begins; `top`: it is one of `extensions`;
    //   Text(run): a text run of the element begun last that has not closed,
    //     each before the child it stood before, the rest after the last child;
    //   Close(): the element begun last ends.
    template <class Sink> void Walk(const TExtensionElements& extensions, Sink& sink);
    // The same for one element and its subtree, handed over as a top one.
    template <class Sink> void WalkTree(const TExtensionElement& top, Sink& sink);

private:
    struct TFrame {
        const TExtensionElement* Element;
        int Child = 0; // next child to hand over
        int Text = 0;  // next run to hand over
    };
    // Kept from walk to walk, so that a save's many small walks reuse their
    // room; in blocks, so that a deep tree's stack is never copied to grow.
    std::deque<TFrame> Stack_;
};

template <class Sink> void TExtensionContentWalk::Walk(const TExtensionElements& extensions, Sink& sink)
{
    for (int i = 0; i < extensions.Count(); ++i) WalkTree(extensions.Items(i), sink);
}

template <class Sink> void TExtensionContentWalk::WalkTree(const TExtensionElement& top, Sink& sink)
{
    sink.Open(top, true);
    Stack_.push_back({&top});
    while (!Stack_.empty()) {
        TFrame& frame = Stack_.back();
        const TExtensionElement& element = *frame.Element;
        while (frame.Text < element.TextCount() && element.Texts(frame.Text).Before <= static_cast<std::size_t>(frame.Child))
            sink.Text(element.Texts(frame.Text++));
        if (frame.Child >= element.Children().Count()) {
            sink.Close();
            Stack_.pop_back();
            continue;
        }
        const TExtensionElement& child = element.Children().Items(frame.Child++);
        sink.Open(child, false);
        Stack_.push_back({&child});
    }
}

} // namespace corvane
