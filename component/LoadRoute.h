// Which way a load of XML goes. A load that nothing reads the tree of
// afterwards (no doAutoSave) reads the records of one checking pass; one
// that the pass cannot take, or whose import asks what only a tree answers,
// runs again through the tree, with the same outcome. Internal to the
// library (not installed): the tests and the fuzz targets compare the two.
#pragma once

namespace corvane::detail {

// While one lives on a thread, every load on that thread goes through the tree.
class TTreeLoads {
public:
    TTreeLoads() noexcept;
    ~TTreeLoads();
    TTreeLoads(const TTreeLoads&) = delete;
    TTreeLoads& operator=(const TTreeLoads&) = delete;

private:
    bool Outermost_;
};

// Whether a TTreeLoads lives on this thread.
bool TreeLoadsOnly() noexcept;

} // namespace corvane::detail
