#pragma once
// The depths of scene nodes (how many ancestors each has) kept between changes of the hierarchy.
// Every new parent link checks the depth limit (DAGNode::linkParent), and a node's depth is a
// walk up its ancestors: a chain nested one level at a time would walk the whole chain above
// each new level. A kept depth holds while no parent link changes anywhere, so a node whose
// ancestors kept theirs walks only up to the first of them. Links change, and depths are asked,
// on the editing thread; the table is guarded all the same, since nodes may go on any thread.

class DAGNode;

// Every change of a parent link, anywhere: every kept depth is stale from here.
void noteNodeLinkChange();
// The kept depth of the node, or -1 when it has none that holds.
int keptNodeDepth(const DAGNode* node);
// Keeps the node's depth in the hierarchy as it stands.
void keepNodeDepth(const DAGNode* node, int depth);
// A node that goes takes its kept depth with it: another may be made at its address.
void forgetNodeDepth(const DAGNode* node);
