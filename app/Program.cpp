// The demonstration program: one window whose upper pane shows the feed as
// the component wrote it, and whose lower pane shows it as written again
// after the component had read it back.
#include <exception>

#include "app/Forms.h"
#include "app/Unit1.h"

int main()
{
    corvane::TApplication application;
    try {
        application.Initialize();
        application.CreateForm<corvane::TForm1>();
        application.Run();
    } catch (...) {
        application.ShowException(std::current_exception());
        return 1;
    }
    return 0;
}
