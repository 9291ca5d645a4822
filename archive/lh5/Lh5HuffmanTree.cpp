#include "archive/lh5/Lh5HuffmanTree.h"

namespace sp {
namespace {

constexpr int kMaxSymbols = Lh5CharCount;

struct HuffmanHeap {
    const uint16_t* freq;
    int items[kMaxSymbols + 1];  // 1-based
    int size = 0;

    // Moves the item at i down until neither child has a smaller count; the left child wins a tie.
    void SiftDown(int i) {
        const int k = items[i];
        for (int j = 2 * i; j <= size; j = 2 * i) {
            if (j < size && freq[items[j]] > freq[items[j + 1]]) ++j;
            if (freq[k] <= freq[items[j]]) break;
            items[i] = items[j];
            i = j;
        }
        items[i] = k;
    }
};

// Leaves per depth from the root; a leaf deeper than 16 counts as depth 16.
void CountDepths(const Lh5TreeNodes& nodes, int n, int root, uint32_t* count) {
    int stack[2 * kMaxSymbols];
    int depth[2 * kMaxSymbols];
    int top = 0;
    stack[top] = root;
    depth[top++] = 0;
    while (top > 0) {
        --top;
        const int node = stack[top];
        const int d = depth[top];
        if (node < n) {
            ++count[d < Lh5MaxCodeLength ? d : Lh5MaxCodeLength];
            continue;
        }
        stack[top] = nodes.Lh5Left[node];
        depth[top++] = d + 1;
        stack[top] = nodes.Lh5Right[node];
        depth[top++] = d + 1;
    }
}

// Moves leaves down until the counts form a complete code of at most 16 bits.
void LimitDepths(uint32_t* count) {
    uint32_t sum = 0;
    for (int d = 1; d <= Lh5MaxCodeLength; ++d) sum += count[d] << (Lh5MaxCodeLength - d);
    const uint32_t excess = sum & 0xFFFF;
    if (excess == 0) return;
    count[Lh5MaxCodeLength] -= excess;
    for (uint32_t e = 0; e < excess; ++e) {
        for (int d = Lh5MaxCodeLength - 1; d >= 1; --d) {
            if (count[d] != 0) {
                --count[d];
                count[d + 1] += 2;
                break;
            }
        }
    }
}

void AssignCodes(int n, const uint8_t* len, const uint32_t* count, uint16_t* code) {
    uint32_t start[Lh5MaxCodeLength + 2];
    start[1] = 0;
    for (int d = 1; d <= Lh5MaxCodeLength; ++d) start[d + 1] = start[d] + (count[d] << (Lh5MaxCodeLength - d));
    for (int i = 0; i < n; ++i) {
        if (len[i] == 0) continue;
        code[i] = static_cast<uint16_t>(start[len[i]]);
        start[len[i]] += 1u << (Lh5MaxCodeLength - len[i]);
    }
}

}  // namespace

int Lh5MakeTree(Lh5TreeNodes& nodes, int n, uint16_t* freq, uint8_t* len, uint16_t* code) {
    HuffmanHeap heap;
    heap.freq = freq;
    heap.items[1] = 0;
    for (int i = 0; i < n; ++i) {
        len[i] = 0;
        if (freq[i] != 0) heap.items[++heap.size] = i;
    }
    if (heap.size < 2) {
        code[heap.items[1]] = 0;
        return heap.items[1];
    }
    for (int i = heap.size / 2; i >= 1; --i) heap.SiftDown(i);

    // Merge the two smallest until one tree is left, noting the leaves in the order they leave the heap.
    int leafOrder[kMaxSymbols];
    int leaves = 0;
    int avail = n;
    do {
        const int i = heap.items[1];
        if (i < n) leafOrder[leaves++] = i;
        heap.items[1] = heap.items[heap.size--];
        heap.SiftDown(1);
        const int j = heap.items[1];
        if (j < n) leafOrder[leaves++] = j;
        const int k = avail++;
        freq[k] = static_cast<uint16_t>(freq[i] + freq[j]);
        heap.items[1] = k;
        heap.SiftDown(1);
        nodes.Lh5Left[k] = static_cast<uint16_t>(i);
        nodes.Lh5Right[k] = static_cast<uint16_t>(j);
    } while (heap.size > 1);
    const int root = avail - 1;

    uint32_t count[Lh5MaxCodeLength + 1] = {};
    CountDepths(nodes, n, root, count);
    LimitDepths(count);
    // The least frequent leaves get the longest codes.
    int next = 0;
    for (int d = Lh5MaxCodeLength; d >= 1; --d) {
        for (uint32_t c = 0; c < count[d]; ++c) len[leafOrder[next++]] = static_cast<uint8_t>(d);
    }
    AssignCodes(n, len, count, code);
    return root;
}

}  // namespace sp
