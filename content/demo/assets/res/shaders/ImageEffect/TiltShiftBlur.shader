{"name": "Hidden/BrixShader/ImageEffect/TiltShiftBlur", "passes": ["TiltShift", "Iris"]}
