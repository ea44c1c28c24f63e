{"name": "Hidden/BrixShader/ImageEffect/LutBlend", "passes": ["Blend"]}
