{"name": "Hidden/BrixShader/ImageEffect/RadialBlur", "passes": ["Blur"]}
