// Replaced when this layer's first component is written.
