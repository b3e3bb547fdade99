#pragma once
// The assets layer's own view of its data files: the YAML parser's nodes, and the way between
// them and DataNode. Only the engine's file readers include this (the scene loader, the read-ahead,
// the scene list, materials, sprite descriptions); everything else sees DataNode alone.
#include <yaml-cpp/yaml.h>

#include <filesystem>
#include <new>
#include <string>

#include "engine/assets/DataNode.h"

namespace engine {

// Reads one of the game's YAML data files (scene, template, scene list, material, sprite
// description): the one way they are read. A missing file, a folder, a syntax error and any YAML
// alias (*name) throw DataError with the file's label and the line. The data has no use for
// aliases, and they are dangerous: an anchor that contains its own alias is a cycle, and nested
// aliases multiply a small file into millions of nodes.
YAML::Node ParseYamlFile(const std::filesystem::path& file, const std::string& fileLabel);

// Line of a node, 1-based; 0 when unknown.
int LineOf(const YAML::Node& node);

struct DataNodeYaml {
  static_assert(sizeof(YAML::Node) <= sizeof(DataNode::storage_) && alignof(YAML::Node) <= alignof(DataNode),
                "DataNode's storage must hold the parser's node");
  static const YAML::Node& Of(const DataNode& n) {
    return *std::launder(reinterpret_cast<const YAML::Node*>(n.storage_));
  }
  static YAML::Node& Of(DataNode& n) { return *std::launder(reinterpret_cast<YAML::Node*>(n.storage_)); }
  static DataNode From(const YAML::Node& node) {
    DataNode n{DataNode::Unset{}};
    new (n.storage_) YAML::Node(node);
    return n;
  }
};

inline DataNode AsData(const YAML::Node& node) { return DataNodeYaml::From(node); }
inline const YAML::Node& AsYaml(const DataNode& node) { return DataNodeYaml::Of(node); }

}  // namespace engine
